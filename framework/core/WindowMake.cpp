/*
 * Turns a ClassType value into a new object of the matching framework class. A single switch in
 * Window::make picks the class and passes attr and callBack on to its constructor. As the switch
 * names the concrete classes, their headers have to be included here, so a new window class needs
 * an include as well as a case.
 */
#include "framework/core/Applic.h"
#include "framework/core/Frame.h"
#include "framework/core/MdiChild.h"
#include "framework/core/View.h"
#include "framework/core/Window.h"
#include "framework/services/Sound.h"
#include "framework/ui/Box.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditTime.h"
#include "framework/ui/ComboBox.h"
#include "framework/ui/Group.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Note.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Recess.h"
#include "framework/ui/RecessFocusable.h"
#include "framework/ui/Scroll.h"
#include "framework/ui/SelectBox.h"
#include "framework/ui/Static.h"
#include "framework/ui/Table.h"
#include "framework/ui/ViewerNote.h"

// The result is a bare pointer from new, and make itself keeps no copy of it.
Window* Window::make(ClassType type, Attr& attr, CallBack& callBack) {
  switch (type) {
    case ctApplic: return new Applic(attr, callBack);
    case ctBox: return new Box(attr, callBack);
    case ctView: return new View(attr, callBack);
    case ctFrame: return new Frame(attr, callBack);
    case ctMdiChild: return new MdiChild(attr, callBack);
    case ctCheckBox: return new CheckBox(attr, callBack);
    case ctEdit: return new Edit(attr, callBack);
    case ctEditDate: return new EditDate(attr, callBack);
    case ctEditTime: return new EditTime(attr, callBack);
    case ctComboBox: return new ComboBox(attr, callBack);
    case ctGroup: return new Group(attr, callBack);
    case ctHorizScroll: return new HorizScroll(attr, callBack);
    case ctListBox: return new ListBox(attr, callBack);
    case ctNote: return new Note(attr, callBack);
    case ctPushButton: return new PushButton(attr, callBack);
    case ctRadioButton: return new RadioButton(attr, callBack);
    case ctRecess: return new Recess(attr, callBack);
    case ctRecessFocusable: return new RecessFocusable(attr, callBack);
    case ctSelectBox: return new SelectBox(attr, callBack);
    // Sound comes from the services headers, yet it has to derive from Window like the rest, or
    // this return would not compile.
    case ctSound: return new Sound(attr, callBack);
    case ctStatic: return new Static(attr, callBack);
    case ctTable: return new Table(attr, callBack);
    case ctVertScroll: return new VertScroll(attr, callBack);
    case ctViewerNote: return new ViewerNote(attr, callBack);
    // A type without a case ends here as null, so a caller must test the result before using it.
    default: return nullptr;
  }
}
