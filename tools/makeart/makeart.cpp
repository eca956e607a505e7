// Writes the game's picture files into the program folder.
// Usage: makeart OUTDIR
//
// Qt's icon writer puts one image in a file; the trophy icon carries two
// sizes, so each is encoded on its own and the entries are joined under one
// directory.

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

#include "resources/pictures.h"

namespace {

quint32 ReadLe(const QByteArray& b, int at, int size) {
  quint32 v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

void PutLe(QByteArray& b, quint32 v, int size) {
  for (int i = 0; i < size; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One image as a single-entry icon file, split into its directory entry
// (without the offset) and its image data.
bool EncodeIcon(const QImage& image, QByteArray& entry, QByteArray& data) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "ico");
  if (!writer.write(image)) return false;
  if (file.size() < 22 || ReadLe(file, 4, 2) != 1) return false;
  const quint32 size = ReadLe(file, 6 + 8, 4);
  const quint32 offset = ReadLe(file, 6 + 12, 4);
  if (offset + size > static_cast<quint32>(file.size())) return false;
  entry = file.mid(6, 12);
  data = file.mid(static_cast<int>(offset), static_cast<int>(size));
  return true;
}

bool WriteIcon(const QString& path, const QList<QImage>& images) {
  QList<QByteArray> entries, datas;
  for (const QImage& image : images) {
    QByteArray entry, data;
    if (!EncodeIcon(image, entry, data)) return false;
    entries.append(entry);
    datas.append(data);
  }
  QByteArray out;
  PutLe(out, 0, 2);  // reserved
  PutLe(out, 1, 2);  // an icon, not a cursor
  PutLe(out, static_cast<quint32>(images.size()), 2);
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (int i = 0; i < entries.size(); ++i) {
    out.append(entries[i]);
    PutLe(out, offset, 4);
    offset += static_cast<quint32>(datas[i].size());
  }
  for (const QByteArray& data : datas) out.append(data);

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(out);
  return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeart OUTDIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // The 32 x 32 image comes first: a plain QImage load of the file gets it.
  const QString ico = dir.filePath("Pehar32x32.ico");
  if (!WriteIcon(ico, {quonder::TrophyImage(32), quonder::TrophyImage(64)})) {
    std::fprintf(stderr, "makeart: cannot write %s\n", qPrintable(ico));
    return 1;
  }
  const QString png = dir.filePath("quonder.png");
  if (!quonder::ProgramIconImage(48).save(png, "PNG")) {
    std::fprintf(stderr, "makeart: cannot write %s\n", qPrintable(png));
    return 1;
  }
  return 0;
}
