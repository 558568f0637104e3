#pragma once
// The run results record that a "-Plovis" run leaves: the macro file's path and
// the elements of the global variables "flow", "Var", "X" and "Y" as a YAML map
// with the keys "File", "Flow", "Measurements", "X" and "Y", in that order. A
// variable that is missing gives its key without items. Names are found without
// regard to case, among the variables still alive after the run (the globals).
#include <memory>

#include "foundation/yaml_reader.h"
#include "platform/ansi_string.h"

class ParseMacro;

std::shared_ptr<Yaml> ExportRunYaml(const ParseMacro& macro, const AnsiString& macroPath);
