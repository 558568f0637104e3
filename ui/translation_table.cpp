/*
 * Defines the one shared table of form translations, which starts empty.
 */
#include "ui/translation_table.h"

std::vector<TranlateForm> TranslationTable;
