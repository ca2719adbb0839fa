#pragma once
// The services as a run starts them: the desktop stand-ins' settings from the data folder and the runner's
// options, and what the state summary and the trace show of the advertisements and the analytics.
namespace platform {
struct RunnerOptions;
}

void ConfigureServices(const platform::RunnerOptions& options);
