#include "U_F_Updater.h"

int main(int argc, char **argv)
{
    return Updater::runProgram(argc, argv);
}
