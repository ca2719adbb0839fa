#pragma once
// Registers the home view, the popup hub and the interface widgets by the names templates use.
void RegisterMetaComponents();
// What the state summary and the trace show of the popups and the home view's counters.
void RegisterMetaState();
