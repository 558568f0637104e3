/*
 * Builds the run results record: the macro path under "File", then one sequence key per global
 * variable, holding each element's text, or nothing when the variable is not found.
 */
#include "macro/run_results.h"

#include "foundation/yaml_writer.h"
#include "macro/parse_macro.h"

std::shared_ptr<Yaml> ExportRunYaml(const ParseMacro& macro, const AnsiString& macroPath) {
  const pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("File", macroPath);
  const struct {
    const char* key;
    const char* variable;
  } lists[] = {{"Flow", "flow"}, {"Measurements", "Var"}, {"X", "X"}, {"Y", "Y"}};
  // The table's order is the order of the keys after "File".
  for (const auto& list : lists) {
    const pYamlStringList items = NewYamlStringList();
    if (const pVarListItem variable = macro.FindVariable(list.variable)) {
      for (const pGenericVar& element : variable->Elements) items->AddSequenceItem(element->ToText());
    }
    record->AddKeyList(list.key, items);
  }
  return std::make_shared<Yaml>(record);
}
