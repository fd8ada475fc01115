#include "IP_M_Shop.h"

#include "XX_M_Message.h"

namespace Kivora::IP_M_Shop {

ImportStatus importMovements()
{
    XX_M_Message::message(4, 188, 0);
    return ImportStatus::Failed;
}

} // namespace Kivora::IP_M_Shop
