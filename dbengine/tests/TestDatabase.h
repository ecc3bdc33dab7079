#pragma once
// A small schema with the procedures and functions the client's statements
// name, for the engine's own tests.
void RegisterEngineTestDatabase();
