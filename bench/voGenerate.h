#pragma once
// Makes the benchmark database: 1,000,000 items in 20 folders, folder 1 holding 100,000 of
// them, with a picture row for every fourth item. Generating takes a while, so the file is
// kept in the temporary folder and reused while the generator's version stays the same.
#include <QString>
#include <functional>

inline constexpr qint64 BenchLargeFolderKey = 1;
inline constexpr int BenchLargeFolderItems = 100000;
inline constexpr int BenchTotalItems = 1000000;
inline constexpr int BenchFolders = 20;

// Path of the generated file, generating it first when it is missing; empty on failure
// (the reason is printed).
QString BenchDatabasePath();

// A generated file kept in the temporary folder under that name: made with `generate` when
// missing, under another name first and renamed at the end, so a half-made file is never
// reused. Empty on failure.
QString CachedGeneratedFile(const QString& fileName, const std::function<bool(const QString&)>& generate);
