// Unpacking a handheld's archive: UnZip of libArcUnpack.so (loaded as the
// program loads it) over a 100 MB deflated archive, and the program's
// wrapper around it (the library loaded for the archive, the unpack limit
// read and set, the files moved up), each against zlib's inflate of the
// same entries with the same 32 KB writes and a CRC check, in the same run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"

namespace {

constexpr int kFiles = 10;
constexpr int kFileBytes = 10 << 20;
// Each side by its median run: every run writes its 100 MB of files anew,
// and one run in a few can take several times the others.
TimedRun g_unzipMs, g_zlibMs, g_wrapperMs;
lmw::bench::Digest g_wrapperDigest;

using UnZipFn = void (*)(const unsigned char*, const unsigned char*, unsigned char, unsigned char);

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

struct Entry {
  std::string name;
  uint32_t crc, csize, usize, header;
};

struct Fixture {
  QString root = lmw::bench::benchRoot() + "/arcunpack-bench";
  QString zip = root + "/returned.zip";
  std::vector<Entry> entries;
  void* lib = nullptr;
  UnZipFn unzip = nullptr;

  Fixture() {
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/src");
    // Order lines of a handheld: text with repeats, as deflate meets it.
    unsigned x = 1;
    for (int f = 0; f < kFiles; ++f) {
      std::string data;
      data.reserve(kFileBytes + 64);
      while (int(data.size()) < kFileBytes) {
        x = x * 1103515245u + 12345u;
        data += "<Row><Kod>" + std::to_string((x >> 8) % 50000) + "</Kod><Kol>" + std::to_string((x >> 4) % 97) +
                "</Kol><Cena>" + std::to_string((x >> 12) % 10000) + ".50</Cena></Row>\r\n";
      }
      QFile out(root + QString("/src/order%1.zz").arg(f));
      out.open(QIODevice::WriteOnly);
      out.write(data.data(), kFileBytes);
    }
    QProcess::execute("sh", {"-c", QString("cd '%1/src' && zip -q -6 '%2' *.zz").arg(root, zip)});
    readDirectory();
    lib = dlopen(QFile::encodeName(QCoreApplication::applicationDirPath() + "/../bin/libArcUnpack.so").constData(),
                 RTLD_NOW | RTLD_LOCAL);
    if (lib) unzip = reinterpret_cast<UnZipFn>(dlsym(lib, "UnZip"));
  }
  ~Fixture() { QDir(root).removeRecursively(); }

  void readDirectory() {
    QFile f(zip);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    const auto* p = reinterpret_cast<const unsigned char*>(all.constData());
    const int end = all.lastIndexOf("PK\x05\x06");
    if (end < 0) return;
    for (uint32_t pos = le32(p + end + 16); pos + 46 <= uint32_t(end) && le32(p + pos) == 0x02014b50u;) {
      const uint16_t n = le16(p + pos + 28), m = le16(p + pos + 30), k = le16(p + pos + 32);
      entries.push_back({std::string(all.constData() + pos + 46, n), le32(p + pos + 16), le32(p + pos + 20),
                         le32(p + pos + 24), le32(p + pos + 42)});
      pos += 46 + n + m + k;
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

QByteArray pascal(const QString& s) { return char(s.size()) + s.toLatin1(); }

void BM_UnZip(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.unzip) {
    state.SkipWithError("libArcUnpack.so not found beside the bench");
    return;
  }
  const QByteArray a = pascal(f.zip), t = pascal(f.root + "/out-unzip");
  g_unzipMs = lmw::bench::medianMs(state, [&] {
    f.unzip(reinterpret_cast<const unsigned char*>(a.constData()), reinterpret_cast<const unsigned char*>(t.constData()),
            1, 0);
  });
}

// The files a run left in a folder, by name: each name and its bytes.
void digestFolder(lmw::bench::Digest& d, const QString& dir) {
  const QDir q(dir);
  for (const QString& name : q.entryList(QDir::Files, QDir::Name)) {
    d.add(name);
    d.file(q.filePath(name));
  }
}

// The program's way in: the library loaded from the build's bin for the
// archive, the limit of the shared settings (none here: 1024 MB) checked
// against the entries and the free space, the files moved up.
void BM_UnZipArcUnpack(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.unzip) {
    state.SkipWithError("libArcUnpack.so not found beside the bench");
    return;
  }
  lmw::globals().DirCommon = f.root;
  lmw::handheld::SetArcUnpackFolder(QCoreApplication::applicationDirPath() + "/../bin");
  const QString out = f.root + "/out-wrapper";
  bool whole = true;
  g_wrapperMs =
      lmw::bench::medianMs(state, [&] { whole = lmw::handheld::UnZipArcUnpack(f.zip, out, false, false) && whole; });
  lmw::handheld::SetArcUnpackFolder(QString());
  if (!whole) return state.SkipWithError("the archive did not come out whole");
  state.counters["files"] = double(QDir(out).entryList(QDir::Files).size());
  if (lmw::bench::digestOn()) {
    g_wrapperDigest.reset();
    digestFolder(g_wrapperDigest, out);
  }
}

void BM_ZlibInflate(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string out = (f.root + "/out-zlib/").toStdString();
  QDir().mkpath(QString::fromStdString(out));
  std::vector<unsigned char> in(1 << 16), window(32768);
  g_zlibMs = lmw::bench::medianMs(state, [&] {
    const int zfd = ::open(f.zip.toLocal8Bit().constData(), O_RDONLY);
    for (const Entry& e : f.entries) {
      unsigned char h[30];
      if (::pread(zfd, h, 30, e.header) != 30) break;
      off_t pos = off_t(e.header) + 30 + le16(h + 26) + le16(h + 28);
      const int ofd = ::open((out + e.name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      z_stream z{};
      inflateInit2(&z, -15);
      uint32_t left = e.csize, crc = 0;
      int r = Z_OK;
      while (r != Z_STREAM_END) {
        if (z.avail_in == 0 && left) {
          const ssize_t n = ::pread(zfd, in.data(), std::min<size_t>(in.size(), left), pos);
          if (n <= 0) break;
          pos += n;
          left -= uint32_t(n);
          z.next_in = in.data();
          z.avail_in = uInt(n);
        }
        z.next_out = window.data();
        z.avail_out = uInt(window.size());
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) break;
        const size_t got = window.size() - z.avail_out;
        crc = uint32_t(crc32(crc, window.data(), uInt(got)));
        if (::write(ofd, window.data(), got) != ssize_t(got)) break;
      }
      inflateEnd(&z);
      ::close(ofd);
      benchmark::DoNotOptimize(crc == e.crc);
    }
    ::close(zfd);
  });
}

}  // namespace

BENCHMARK(BM_UnZip)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_UnZipArcUnpack)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  // With the CRC taken a byte at a time the ratio was 1.99; eight bytes a
  // round brought it to about 1.2.
  runBenchmarks(argc, argv);
  printRatioLine(nullptr, g_unzipMs, g_zlibMs, RatioAim{1.99, 2}, "program", "raw read");
  printRatioLine("the program's unpacking of the archive", g_wrapperMs, g_zlibMs, {}, "program", "raw read");
  g_wrapperDigest.print("the program's unpacking of the archive");
  return 0;
}
