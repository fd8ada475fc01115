#pragma once

#include <QWidget>

namespace Kivora {

// The start-up picture: a fixed window without caption, 6720 x 4500 twips, centred on the
// screen and kept out of the task bar, shown until the login dialog shows.
class AA_F_Splash final : public QWidget
{
    Q_OBJECT

public:
    AA_F_Splash();
    ~AA_F_Splash() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Kivora
