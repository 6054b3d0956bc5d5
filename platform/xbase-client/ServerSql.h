#pragma once

#include <string>
#include <vector>

#include "platform/xbase/FieldInfo.h"
#include "platform/xbase-client/OdbcSession.h"

// How a table of the engine lives on the server: one table named after it
// (lower case) with the record number, the delete mark and one column per
// field (C varchar holding the padded text, N numeric, D date beside the
// text where it is no date, L boolean, M text); two catalogue tables describe the fields and the tags, so that
// a client reads the structure exactly as the engine's header gives it.
namespace xclient {

// The server's name of a table or field: lower case, quoted.
std::string sqlName(const std::string& name);
// A bare table name from a path or name: the part after the last folder
// separator, upper-cased; empty when it is not a valid table name.
std::string bareTableName(const char* pName);

// The column that keeps a date field's text where the date it holds does
// not give the text back (a text that is no date).
std::string sqlDateTextName(const xbase::FieldInfo& field);
// The field as the engine's record bytes (width characters; memo: text).
// `keepsText`: the table has the date field's text column.
std::string sqlFieldText(const xbase::FieldInfo& field, bool keepsText);
// The columns a field is written to, their values for ? parameters and
// both as the assignments of an UPDATE.
std::string sqlColumns(const xbase::FieldInfo& field, bool keepsText);
std::string sqlFieldValue(const xbase::FieldInfo& field, bool keepsText);
std::string sqlAssignments(const xbase::FieldInfo& field, bool keepsText);
// The parameters of a field's record text for those values (null for a
// blank date, number or logical value).
void addParameters(const xbase::FieldInfo& field, const std::string& text, bool keepsText,
                   std::vector<SqlValue>& params);
// The record text of a field from what the engine would store for a text
// assigned to it (padded or cut, numbers right-aligned).
std::string recordTextOf(const xbase::FieldInfo& field, const std::string& text);

// Functions the translated keys and the field texts use, made once per
// database (immutable, so that indexes may use them).
int createServerFunctions(OdbcSession& session);

}  // namespace xclient
