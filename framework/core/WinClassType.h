#pragma once

// The framework's window classes, registered by the application window and
// the frame under the names of Applic::winClassName.
enum WinClassType : int {
  wcApplic = 1,
  wcComboBox = 2,
  wcEdit = 3,
  wcFrame = 4,
  wcListBox = 5,
  wcMdiChild = 6,
  wcMdiClient = 7,
  wcScrollBar = 8,
  wcView = 9,
};
