#pragma once
// Registers the home view, the popup hub and the interface widgets by the names templates use.
void RegisterMetaComponents();
