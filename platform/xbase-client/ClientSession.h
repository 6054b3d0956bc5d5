#pragma once

#include "platform/xbase-client/OdbcSession.h"

namespace xclient {

// The library's one connection, which code4connect opens for the data
// layer and the report engine reads through as well.
OdbcSession& clientSession();

}  // namespace xclient
