#include "platform/xbase/TableCreator.h"

#include "platform/xbase/Result.h"

namespace xbase {

int createTable(const char*, std::span<const FieldSpec>, std::span<const TagSpec>, CreateOptions) {
  return eOpen;
}

}  // namespace xbase
