/*
 * Hands the process's arguments to OrvoMain and returns its result as the exit code.
 */
#include "un_OrvoProgram.h"

int main(int argc, char** argv)
{
    return OrvoMain(argc, argv);
}
