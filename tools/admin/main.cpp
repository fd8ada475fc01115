#include "L.h"

int main(int argc, char **argv)
{
    return Admin::L::Main(argc, argv);
}
