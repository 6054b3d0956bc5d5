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

std::string sqlFieldText(const xbase::FieldInfo& field) {
  const std::string column = sqlName(field.name);
  const std::string width = std::to_string(field.width);
  switch (field.type) {
    case 'N':
    case 'F':
      return "kvo_ntext(" + column + "," + width + "," + std::to_string(field.decimals) + ")";
    case 'D': return "kvo_dtos(" + column + ")";
    case 'L': return "CASE WHEN " + column + " IS NULL THEN ' ' WHEN " + column + " THEN 'T' ELSE 'F' END";
    case 'C': return column;
    default: return "coalesce(" + column + ",'')";
  }
}

std::string sqlFieldValue(const xbase::FieldInfo& field) {
  switch (field.type) {
    case 'N':
    case 'F': return "CAST(? AS numeric)";
    case 'D': return "CAST(? AS date)";
    case 'L': return "CAST(? AS boolean)";
    default: return "?";
  }
}

SqlValue parameterOfText(const xbase::FieldInfo& field, const std::string& text) {
  SqlValue value;
  value.text = text;
  switch (field.type) {
    case 'N':
    case 'F': {
      const std::size_t start = text.find_first_not_of(' ');
      char* pEnd = nullptr;
      const char* pStart = start == std::string::npos ? "" : text.c_str() + start;
      const double number = std::strtod(pStart, &pEnd);
      value.isNull = pEnd == pStart;
      if (!value.isNull) {
        char out[64];
        std::snprintf(out, sizeof out, "%.*f", field.decimals, number);
        value.text = out;
      }
      return value;
    }
    case 'D': {
      // The server holds real dates: a text that is not one is kept as the
      // day the engine's day number of it names, a blank as no date.
      const long day = xbase::julianOfText(text.c_str());
      value.isNull = day == 0;
      char canonical[8];
      xbase::textOfJulian(day, canonical);
      value.text.assign(canonical, 8);
      return value;
    }
    case 'L': {
      const char c = text.empty() ? ' ' : text[0];
      value.isNull = c != 'T' && c != 'F';
      value.text = c == 'T' ? "true" : "false";
      return value;
    }
    default: return value;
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
      // A date as the engine's "YYYYMMDD" text, blanks when blank.
      "CREATE OR REPLACE FUNCTION kvo_dtos(d date) RETURNS text LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT coalesce(to_char(d, 'YYYYMMDD'), '        ') $$",
      // A date as the engine's day number (Julian Day), 0 when blank.
      "CREATE OR REPLACE FUNCTION kvo_jul(d date) RETURNS numeric LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT coalesce((d - DATE '2000-01-01') + 2451545, 0)::numeric $$",
      // DTOS() of a day number.
      "CREATE OR REPLACE FUNCTION kvo_jtos(j numeric) RETURNS text LANGUAGE sql IMMUTABLE AS "
      "$$ SELECT CASE WHEN j < 1721426 THEN '        ' "
      "ELSE to_char(DATE '2000-01-01' + (j - 2451545)::integer, 'YYYYMMDD') END $$",
      // STR(): right-aligned with the decimals, asterisks when too wide.
      "CREATE OR REPLACE FUNCTION kvo_str(n numeric, len integer, places integer) RETURNS text LANGUAGE sql "
      "IMMUTABLE AS $$ SELECT CASE WHEN length(s) > len THEN repeat('*', len) ELSE lpad(s, len) END "
      "FROM (SELECT round(n, places)::text AS s) AS x $$",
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
