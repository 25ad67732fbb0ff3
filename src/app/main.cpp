/*
 * Hands the command line to EjecutaQuilvas and returns its exit code.
 */
#include "app/aplicacion.h"

int main(int argc, char* argv[])
{
    return EjecutaQuilvas(argc, argv);
}
