// The yardstick: an empty Qt window with a menu bar, the size of the game's.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.menuBar()->addMenu(QStringLiteral("&Game"));
  auto* client = new QWidget(&window);
  client->setFixedSize(598, 530);
  window.setCentralWidget(client);
  window.show();
  return QApplication::exec();
}
