// The help files in the program folder: one per language, the same sections
// in the same order, every link finding its place, and every menu and
// shortcut they name as the game's menus have it.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "widget_test_support.h"

namespace quonder::testing {
namespace {

struct HelpLanguage {
  const char* file;          // its name in the program folder
  const char* languageName;  // the language the window speaks when Help opens it
};
constexpr HelpLanguage kLanguages[] = {{"Quonder.chm", "Engleski"}, {"Quonder_sr.chm", "Srpski"}};

QString ProgramFile(const char* name) {
  return QStringLiteral(QUONDER_PROGRAM_DIR "/") + QString::fromLatin1(name);
}

// The file as the viewer reads it: UTF-8 HTML.
QString ReadHelp(const char* name) {
  QFile file(ProgramFile(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  return utf8.hasError() ? QString() : text;
}

QStringList Captures(const QString& text, const QString& pattern, int group = 1) {
  QStringList found;
  for (const auto& m : QRegularExpression(pattern).globalMatch(text)) found << m.captured(group);
  return found;
}

TEST(HelpFilesTest, BothLanguagesLieBesideTheViewerWithTheSameSections) {
  EXPECT_TRUE(QFile::exists(ProgramFile("hh")));
  QStringList englishHeadings;
  for (const HelpLanguage& language : kLanguages) {
    SCOPED_TRACE(language.file);
    const QString html = ReadHelp(language.file);
    ASSERT_FALSE(html.isEmpty()) << "missing, empty or not UTF-8";

    // Headings carry their anchor; both languages list the same ones in the
    // same order, at the same level.
    const QStringList headings =
        Captures(html, QStringLiteral("<h([1-3])><a name=\"([^\"]+)\"></a>"), 0);
    EXPECT_GE(headings.size(), 15);
    if (englishHeadings.isEmpty()) {
      englishHeadings = headings;
    } else {
      EXPECT_EQ(headings, englishHeadings);
    }

    const QStringList anchors = Captures(html, QStringLiteral("name=\"([^\"]+)\""));
    const QSet<QString> anchorSet(anchors.begin(), anchors.end());
    EXPECT_EQ(anchorSet.size(), anchors.size()) << "an anchor named twice";
    const QStringList links = Captures(html, QStringLiteral("href=\"#([^\"]+)\""));
    EXPECT_FALSE(links.isEmpty());
    for (const QString& link : links) EXPECT_TRUE(anchorSet.contains(link)) << link.toStdString();

    // What the viewer shows: a title, and the Serbian letters intact.
    QTextBrowser viewer;
    viewer.setSource(QUrl::fromLocalFile(ProgramFile(language.file)), QTextDocument::HtmlResource);
    EXPECT_FALSE(viewer.documentTitle().isEmpty());
    if (QString::fromLatin1(language.languageName) == QStringLiteral("Srpski")) {
      for (const QString& word : {QStringLiteral("žandar"), QStringLiteral("Računa"),
                                  QStringLiteral("pomoć"), QStringLiteral("Šta"),
                                  QStringLiteral("poleđine")}) {
        EXPECT_TRUE(viewer.toPlainText().contains(word, Qt::CaseInsensitive)) << word.toStdString();
      }
    }
  }
}

// A menu command as the player sees it: captions without the access-key
// marker, and the shortcut.
struct MenuCommand {
  QString menu;
  QString item;
  QString shortcut;
};

QList<MenuCommand> VisibleCommands(MainWindow& window) {
  QList<MenuCommand> commands;
  for (QAction* top : window.menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      commands.append({menu->title().remove(QLatin1Char('&')), a->text().remove(QLatin1Char('&')),
                       a->shortcut().toString(QKeySequence::PortableText)});
    }
  }
  return commands;
}

TEST(HelpFilesTest, EveryMenuAndShortcutNamedMatchesTheMenus) {
  ProgramFolder folder;
  for (const HelpLanguage& language : kLanguages) {
    SCOPED_TRACE(language.file);
    StartedWindow w(folder);
    w.state.languageName = language.languageName;
    w.window->ApplyLanguage();
    const QList<MenuCommand> commands = VisibleCommands(*w.window);
    ASSERT_FALSE(commands.isEmpty());
    auto find = [&commands](const QString& menu, const QString& item) -> const MenuCommand* {
      for (const MenuCommand& c : commands) {
        if (c.item == item && (menu.isEmpty() || c.menu == menu)) return &c;
      }
      return nullptr;
    };

    const QString html = ReadHelp(language.file);
    ASSERT_FALSE(html.isEmpty());

    // Every menu path: "<b>Menu</b> &gt; <b>Item</b>".
    const QString path = QStringLiteral("<b>([^<]+)</b> &gt;\\s+<b>([^<]+)</b>");
    int paths = 0;
    for (const auto& m : QRegularExpression(path).globalMatch(html)) {
      EXPECT_NE(find(m.captured(1), m.captured(2)), nullptr) << m.captured(0).toStdString();
      ++paths;
    }
    EXPECT_GT(paths, 0);

    // Shortcuts are named in two places, both checked against the menus:
    // a row of the keys table (shortcut, then the menu path) and a command
    // in the text ("<b>Item</b> (Ctrl+N)").
    int checked = 0;
    QSet<QString> inTable;
    // A key of its own is one capital letter (the hint's H).
    const QString key = QStringLiteral("(Ctrl\\+\\w+|[A-Z])");
    const QString row = QStringLiteral("<td>") + key + QStringLiteral("</td><td>") + path;
    for (const auto& m : QRegularExpression(row).globalMatch(html)) {
      const MenuCommand* c = find(m.captured(2), m.captured(3));
      ASSERT_NE(c, nullptr) << m.captured(0).toStdString();
      EXPECT_EQ(c->shortcut, m.captured(1)) << m.captured(0).toStdString();
      inTable.insert(m.captured(1));
      checked += m.captured(1).startsWith(QStringLiteral("Ctrl+")) ? 1 : 0;
    }
    for (const auto& m :
         QRegularExpression(QStringLiteral("<b>([^<]+)</b>\\s+\\(") + key + QStringLiteral("\\)"))
             .globalMatch(html)) {
      const MenuCommand* c = find(QString(), m.captured(1));
      ASSERT_NE(c, nullptr) << m.captured(0).toStdString();
      EXPECT_EQ(c->shortcut, m.captured(2)) << m.captured(0).toStdString();
      checked += m.captured(2).startsWith(QStringLiteral("Ctrl+")) ? 1 : 0;
    }
    // Any other Ctrl key named anywhere would go unchecked. Ctrl+Tab is the
    // high-score table's own key for its next tab, not a menu's.
    const QStringList named = Captures(html, QStringLiteral("Ctrl\\+(\\w+)"));
    EXPECT_EQ(checked + named.count(QStringLiteral("Tab")), named.size());

    // The keys table lists every command that has a shortcut.
    for (const MenuCommand& c : commands) {
      if (!c.shortcut.isEmpty()) {
        EXPECT_TRUE(inTable.contains(c.shortcut)) << c.item.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace quonder::testing
