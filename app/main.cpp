#include "AA_M.h"

int main(int argc, char **argv)
{
    return Kivora::AA_M::run(argc, argv);
}
