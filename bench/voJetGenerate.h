#pragma once
// Makes the legacy import benchmark's Jet file: the small current-layout fixture with its
// ITEMS table grown to 100,000 rows. No Jet writer is at hand, so the file is grown by hand:
// the fixture's item rows are copied onto new data pages at the end of the file with fresh
// keys, the table's page map marks the new pages and its row count is raised. Nothing else
// in the file changes, which is all a reader walks. The file is kept in the temporary folder
// and reused while the generator's version stays the same.
#include <QString>

inline constexpr int BenchLegacyItems = 100000;

// Path of the generated file, generating it first when it is missing; empty on failure
// (the reason is printed).
QString BenchLegacyMdbPath();
