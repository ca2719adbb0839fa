#pragma once
// What developer builds add to the game: the hidden developer panel on the popup hub.
void RegisterDeveloperTools();
