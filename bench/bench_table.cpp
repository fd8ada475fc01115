#include "bench_table.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

void figure(const char *name, double ours, double bare, double aim, double plusMs)
{
    const char *path = std::getenv("KIVORA_BENCH_TABLE");
    if (!path || !*path)
        return;
    FILE *file = std::fopen(path, "a");
    if (!file)
        return;
    const bool absolute = bare <= 0;
    char bareText[32] = "-";
    char ratioText[32] = "-";
    char aimText[48] = "-";
    if (!absolute) {
        std::snprintf(bareText, sizeof bareText, "%.2f", bare);
        std::snprintf(ratioText, sizeof ratioText, "%.2f", ours / bare);
    }
    if (aim > 0) {
        if (absolute)
            std::snprintf(aimText, sizeof aimText, "<= %g", aim);
        else if (plusMs > 0)
            std::snprintf(aimText, sizeof aimText, "%gx + %g", aim, plusMs);
        else
            std::snprintf(aimText, sizeof aimText, "%gx", aim);
    }
    const bool over = aim > 0 && (absolute ? ours > aim : ours > aim * bare + plusMs);
    // Tabs between the fields: names hold blanks and commas.
    std::fprintf(file, "%s\t%.2f\t%s\t%s\t%s\t%s\n", name, ours, bareText, ratioText, aimText,
        over ? "OVER" : "");
    std::fclose(file);
}

void listFigure(const char *name, long rows, double ours, double bare)
{
    if (rows <= 300)
        figure(name, ours, bare, 1.5, 1.0);
    else
        figure(name, ours, bare, 0);
}

} // namespace bench
