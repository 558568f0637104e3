// The program's entry function.
#include "ui/application.h"

int main(int argc, char* argv[]) { return RunVestrel(argc, argv); }
