// The yardstick of the start-up benchmark: a Qt application with one empty window, ended at
// its first paint.
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class Bare final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        std::fflush(stdout);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Bare window;
    window.resize(448, 300);
    window.show();
    return app.exec();
}
