// The chart of the review: the player's chance of winning the match before
// each of the player's cards, the rounds' boundaries and the costly cards
// marked on the line. Drawn from palette colours with the painter's own
// scaling, so it stays crisp at any pixel ratio and readable in dark themes.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace quonder {

struct ChartRound {
  int firstPoint = 0;  // the index of the round's first card among the points
  int roundNumber = 0;
};

struct ChartData {
  std::vector<double> chances;  // 0..1, one per card of the player's
  std::vector<bool> costly;     // as many as chances
  std::vector<ChartRound> rounds;
};

struct ChartTexts {
  QString chanceAxis, cardsAxis, roundMark /* %1 round */, legend;
};

class ReviewChart : public QWidget {
  Q_OBJECT
 public:
  explicit ReviewChart(QWidget* parent = nullptr);

  void SetData(ChartData data);
  void SetTexts(ChartTexts texts);
  // The card shown in the list; -1 for none.
  void SetSelected(int point);
  const ChartData& data() const { return data_; }

  QSize sizeHint() const override { return {520, 200}; }
  QSize minimumSizeHint() const override { return {260, 140}; }

 signals:
  // A point was clicked.
  void pointChosen(int point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Left and Right, Home and End move along the line as a click would.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The area the line is drawn in, inside the axes' labels.
  QRectF PlotRect() const;
  QPointF PointAt(const QRectF& plot, int index) const;

  ChartData data_;
  ChartTexts texts_;
  int selected_ = -1;
};

}  // namespace quonder
