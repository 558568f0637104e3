// The moc's home for opened_urls.h.
#include "tests/ui/opened_urls.h"
