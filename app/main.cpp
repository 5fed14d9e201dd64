/*
 * Hands the command line to programme_principal and returns its exit code.
 */
#include "app/demarrage.h"

int main(int argc, char** argv)
{
    return programme_principal(argc, argv);
}
