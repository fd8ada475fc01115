#include "AdminMain.h"

int main(int argc, char **argv)
{
    return Admin::AdminMain::Main(argc, argv);
}
