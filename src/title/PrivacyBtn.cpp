#include "title/PrivacyBtn.h"

#include "engine/Engine.h"

void PrivacyBtn::onClick()
{
    engine().device().OpenURL(privacyUrl);
}
