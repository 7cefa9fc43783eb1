/*
 * Ranks the screens from 6 down to 0; Checkout and Feierabend share 6, so neither strictly
 * outranks the other.
 */
#include "transitions/OverlayRequest.h"

int OverlayRequest::priority() const
{
    switch (kind()) {
    case Kind::Checkout:
    case Kind::Feierabend:
        return 6;
    case Kind::WhyPrompt:
        return 5;
    case Kind::Escalation:
        return 4;
    case Kind::PostponeLimit:
        return 3;
    case Kind::BlockStart:
        return 2;
    case Kind::SittingGuard:
        return 1;
    case Kind::CheckIn:
        break;
    }
    return 0;
}
