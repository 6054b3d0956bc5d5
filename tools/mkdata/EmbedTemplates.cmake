# Writes OUT: a C++ source holding every report template of FILES (paths
# joined by "|") as a raw string, for the demo practice's RPT folder.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "// Generated from platform/report/templates; do not edit.\n#include \"tools/mkdata/DemoTemplates.h\"\n\nnamespace mkdata {\n\nconst std::vector<DemoTemplate>& demoTemplates() {\n  static const std::vector<DemoTemplate> templates = {\n")
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} text)
  string(APPEND body "      {\"${name}\", R\"KVORPT(${text})KVORPT\"},\n")
endforeach()
string(APPEND body "  };\n  return templates;\n}\n\n}  // namespace mkdata\n")
file(WRITE ${OUT}.new "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
