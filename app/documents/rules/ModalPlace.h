#pragma once

namespace kvo::documents {

// Where a modal window opens over its owner: 10 pixels in from the owner's
// top-right corner.
struct ModalPlace {
  int left;
  int top;
};
ModalPlace modalPlace(int ownerWidth, int modalWidth);

}  // namespace kvo::documents
