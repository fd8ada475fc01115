#pragma once

// The typed fields' costs: keys typed into date, money and searching-combo fields against
// bare widgets, and a window of typed fields opened with its form manager and without.
namespace bench {

// Prints its figures with report(what, with, without, aim).
void benchFields(void (*report)(const char *what, double with, double without, double aim));

} // namespace bench
