/*
 * Works out a modal window's corner: widths 800 and 300 give left 490.
 */
#include "app/documents/rules/ModalPlace.h"

namespace kvo::documents {

ModalPlace modalPlace(int ownerWidth, int modalWidth) {
  constexpr int kInset = 10;
  return {ownerWidth - modalWidth - kInset, kInset};
}

}  // namespace kvo::documents
