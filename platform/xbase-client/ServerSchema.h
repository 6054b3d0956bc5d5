#pragma once

#include <span>
#include <string>

#include "platform/xbase/TableCreator.h"
#include "platform/xbase-client/OdbcSession.h"

// Creates tables on the server in the form the client reads (ServerSql.h):
// the table with its columns, the record number and the delete mark, its
// rows in the catalogue tables, and one index per tag on the translated
// key expression.
namespace xclient {

// 0, or a negative code with the reason in `error`. Runs in the caller's
// transaction when one is open.
int createServerTable(OdbcSession& session, const std::string& name, std::span<const xbase::FieldSpec> fields,
                      std::span<const xbase::TagSpec> tags, std::string& error);

}  // namespace xclient
