#pragma once

// The figures scripts/bench gathers into one table at its end.
namespace bench {

// Records one figure: ours against bare in the same run (milliseconds, or any one unit).
// aim is the highest ratio ours / bare allowed, with plusMs of fixed cost on top of it
// ("1.5x its statement plus 1 ms"); 0 means the figure has no aim. When bare is 0 the figure
// is absolute and aim is its ceiling in the same unit (a longest tick gap).
// The row goes to the file named by KIVORA_BENCH_TABLE; without it nothing is written.
void figure(const char *name, double ours, double bare, double aim, double plusMs = 0);
// A list's load against its statement: up to 300 rows the grid's own work stays under 1 ms
// (1.5x plus 1 ms); a longer list has no aim here, its own benchmark gives it one.
void listFigure(const char *name, long rows, double ours, double bare);

} // namespace bench
