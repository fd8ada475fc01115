// A stand-in of the main program for the updater's tests: it reports its version with
// --version and otherwise records its start in Data/standin.log of its installation.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kivora %s\n", STANDIN_VERSION);
        return 0;
    }
    std::string exe = argv[0];
    const std::string::size_type slash = exe.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
    if (FILE *f = std::fopen((folder + "/../Data/standin.log").c_str(), "a")) {
        std::fprintf(f, "started %s %d\n", STANDIN_VERSION, argc - 1);
        std::fclose(f);
    }
    return 0;
}
