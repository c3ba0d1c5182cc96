#pragma once
// The six tab-separated text files of the Velden report: catalogue,
// clients, sales representatives, day stock and movement, sales documents
// and the warehouse, every code carrying the base name.
namespace lmw::maker {

struct MakerRun;

// The run's middle: period, files, gatherings (in SQL mode; file mode
// writes the headers and the warehouse row). The files are in run.written.
void WriteVeldenSet(MakerRun& run);

}  // namespace lmw::maker
