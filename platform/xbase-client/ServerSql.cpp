#include "platform/xbase-client/ServerSql.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xclient {

std::string sqlName(const std::string& name) {
  std::string out = "\"";
  for (const char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out + "\"";
}

std::string bareTableName(const char* pName) {
  if (!pName) return {};
  std::string name(pName);
  const std::size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 4 && (name.substr(name.size() - 4) == ".DBF" || name.substr(name.size() - 4) == ".dbf")) {
    name.resize(name.size() - 4);
  }
  if (name.empty() || name.size() > 30) return {};
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_') return {};
    c = static_cast<char>(std::toupper(u));
  }
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return {};
  return name;
}

std::string sqlDateTextName(const xbase::FieldInfo& field) { return sqlName(std::string(field.name) + "$text"); }

std::string sqlFieldText(const xbase::FieldInfo& field, bool keepsText) {
  const std::string column = sqlName(field.name);
  const std::string width = std::to_string(field.width);
  switch (field.type) {
    case 'N':
    case 'F': {
      // kvo_ntext() written out, which the server then need not call for
      // every row: the column's text has the field's decimals already.
      const std::string text = "CAST(" + column + " AS text)";
      return "CASE WHEN " + column + " IS NULL THEN repeat(' ', " + width + ") WHEN length(" + text + ") > " + width +
             " THEN repeat('*', " + width + ") ELSE lpad(" + text + ", " + width + ") END";
    }
    case 'D': {
      // kvo_dtos() written out as the server's own function: a read need
      // not be immutable, and the server plans the text without a function
      // of ours to expand in every statement.
      const std::string text = "coalesce(to_char(" + column + ", 'YYYYMMDD'), '        ')";
      return keepsText ? "coalesce(" + sqlDateTextName(field) + ", " + text + ")" : text;
    }
    case 'L': return "CASE WHEN " + column + " IS NULL THEN ' ' WHEN " + column + " THEN 'T' ELSE 'F' END";
    case 'C': return column;
    default: return "coalesce(" + column + ",'')";
  }
}

std::string sqlColumns(const xbase::FieldInfo& field, bool keepsText) {
  const std::string column = sqlName(field.name);
  return field.type == 'D' && keepsText ? column + ", " + sqlDateTextName(field) : column;
}

namespace {

// A date from the engine's day number, so that days before the year 1 keep
// their number as well.
constexpr const char* dateOfDay = "(DATE '2000-01-01' + (CAST(? AS integer) - 2451545))";
// The day number of 0001-01-01: the server writes the years before it
// another way.
constexpr long firstDayOfYearOne = 1721426;

}  // namespace

std::string sqlFieldValue(const xbase::FieldInfo& field, bool keepsText) {
  switch (field.type) {
    case 'N':
    case 'F': return "CAST(? AS numeric)";
    case 'D': return keepsText ? std::string(dateOfDay) + ", ?" : dateOfDay;
    case 'L': return "CAST(? AS boolean)";
    default: return "?";
  }
}

std::string sqlAssignments(const xbase::FieldInfo& field, bool keepsText) {
  const std::string column = sqlName(field.name);
  if (field.type != 'D') return column + " = " + sqlFieldValue(field, keepsText);
  std::string sets = column + " = " + dateOfDay;
  if (keepsText) sets += ", " + sqlDateTextName(field) + " = ?";
  return sets;
}

namespace {

SqlValue numberParameter(const xbase::FieldInfo& field, const std::string& text) {
  SqlValue value;
  const std::size_t start = text.find_first_not_of(' ');
  char* pEnd = nullptr;
  const char* pStart = start == std::string::npos ? "" : text.c_str() + start;
  const double number = std::strtod(pStart, &pEnd);
  value.isNull = pEnd == pStart;
  value.text = text;
  if (!value.isNull) {
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", field.decimals, number);
    value.text = out;
  }
  return value;
}

// The server holds the day the engine's day number of the text names (what
// the tags order by), and the text itself where that day does not give it
// back: a text that is no date, or a day before the year 1.
void addDateParameters(const std::string& text, bool keepsText, std::vector<SqlValue>& params) {
  const long day = xbase::julianOfText(text.c_str());
  params.push_back(SqlValue{std::to_string(day), day == 0});
  if (!keepsText) return;
  char canonical[8];
  xbase::textOfJulian(day, canonical);
  std::string stored = text.substr(0, 8);
  stored.resize(8, ' ');
  const bool isGivenBack = stored == std::string(canonical, 8) && (day == 0 || day >= firstDayOfYearOne);
  params.push_back(SqlValue{stored, isGivenBack});
}

}  // namespace

void addParameters(const xbase::FieldInfo& field, const std::string& text, bool keepsText,
                   std::vector<SqlValue>& params) {
  switch (field.type) {
    case 'N':
    case 'F': params.push_back(numberParameter(field, text)); return;
    case 'D': addDateParameters(text, keepsText, params); return;
    case 'L': {
      const char c = text.empty() ? ' ' : text[0];
      params.push_back(SqlValue{c == 'T' ? "true" : "false", c != 'T' && c != 'F'});
      return;
    }
    default: params.push_back(SqlValue{text, false}); return;
  }
}

std::string recordTextOf(const xbase::FieldInfo& field, const std::string& text) {
  const std::size_t width = static_cast<std::size_t>(field.width);
  switch (field.type) {
    case 'N':
    case 'F': {
      const std::string t = xbase::trimRight(text);
      const std::size_t start = t.find_first_not_of(' ');
      if (start == std::string::npos) return std::string(width, ' ');
      char out[64];
      std::snprintf(out, sizeof out, "%*.*f", field.width, field.decimals, std::strtod(t.c_str() + start, nullptr));
      std::string stored(out);
      if (stored.size() > width) stored.assign(width, '*');
      return stored;
    }
    case 'L': {
      const char c = text.empty() ? ' ' : text[0];
      const char stored = (std::strchr("TtYy", c) && c) ? 'T' : ((std::strchr("FfNn", c) && c) ? 'F' : ' ');
      return std::string(1, stored);
    }
    case 'M':
      return text;
    default: {
      std::string stored = text.substr(0, width);
      stored.resize(width, ' ');
      return stored;
    }
  }
}

int createServerFunctions(OdbcSession& session) {
  static const char* const functions[] = {
      // The functions are plain expressions of immutable built-ins, so that
      // the server writes them into the statement: a function it has to call
      // is planned again in every statement that uses it, which in a tag's
      // index is most of the cost of writing a row.
      // A date as the engine's "YYYYMMDD" text, blanks when blank.
      "CREATE OR REPLACE FUNCTION kvo_dtos(d date) RETURNS text LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT CASE WHEN d IS NULL THEN '        ' ELSE lpad((extract(year FROM d) * 10000 + "
      "extract(month FROM d) * 100 + extract(day FROM d))::integer::text, 8, '0') END $$",
      // A date as the engine's day number (Julian Day), 0 when blank.
      "CREATE OR REPLACE FUNCTION kvo_jul(d date) RETURNS numeric LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT coalesce((d - DATE '2000-01-01') + 2451545, 0)::numeric $$",
      // DTOS() of a day number: blanks outside the years 1 to 9999, a part of
      // a day dropped, as the engine does.
      "CREATE OR REPLACE FUNCTION kvo_jtos(j numeric) RETURNS text LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT CASE WHEN j < 1721426 OR j > 5373484 THEN '        ' ELSE lpad(("
      "extract(year FROM DATE '2000-01-01' + (floor(j) - 2451545)::integer) * 10000 + "
      "extract(month FROM DATE '2000-01-01' + (floor(j) - 2451545)::integer) * 100 + "
      "extract(day FROM DATE '2000-01-01' + (floor(j) - 2451545)::integer))::integer::text, 8, '0') END $$",
      // STR(): right-aligned with the decimals, asterisks when too wide.
      "CREATE OR REPLACE FUNCTION kvo_str(n numeric, len integer, places integer) RETURNS text LANGUAGE sql "
      "IMMUTABLE AS $$ SELECT CASE WHEN length(round(n, places)::text) > len THEN repeat('*', len) "
      "ELSE lpad(round(n, places)::text, len) END $$",
      // A numeric field's record text: blanks when blank.
      "CREATE OR REPLACE FUNCTION kvo_ntext(n numeric, len integer, places integer) RETURNS text LANGUAGE sql "
      "IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN repeat(' ', len) ELSE kvo_str(n, len, places) END $$",
      "CREATE TABLE IF NOT EXISTS kvo_field (tab varchar(30) NOT NULL, pos integer NOT NULL, "
      "name varchar(10) NOT NULL, type char(1) NOT NULL, width integer NOT NULL, decimals integer NOT NULL, "
      "PRIMARY KEY (tab, pos))",
      "CREATE TABLE IF NOT EXISTS kvo_tag (tab varchar(30) NOT NULL, pos integer NOT NULL, "
      "name varchar(10) NOT NULL, expression varchar(254) NOT NULL, isunique boolean NOT NULL, "
      "isdescending boolean NOT NULL, PRIMARY KEY (tab, pos))",
  };
  for (const char* sql : functions) {
    const int rc = session.run(sql);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace xclient
