#pragma once

// The diary calendar's costs, offscreen: a week of 10 columns holding about 1,800 loaded
// events, and a month of the same groups, each filled, laid out and painted.
namespace bench {

// Prints its figures: the median of 20 runs after 2 warm-ups.
void benchCalendar();

} // namespace bench
