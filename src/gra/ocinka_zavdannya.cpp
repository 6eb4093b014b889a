/*
 * Settles a finished run: the stored mark is read before it is overwritten, so a worse run still
 * counts as a run but cannot lower the mark.
 */
#include "ocinka_zavdannya.h"

#include "dani/rezultaty.h"

#include <algorithm>

int zavershyZavdannya(int kod, int zavdannya, int pomylky, int sprobyNaPochatku, const VidpravkaOcinky& vidpravyty) {
    const int stara = opcii_daiOcinka(kod, zavdannya);
    const int nova = ocinkaZaPomylky(pomylky);
    const int kept = std::max(stara, nova);
    if (stara < nova && vidpravyty) vidpravyty(kod, zavdannya, nova);
    const int sproby = sprobyNaPochatku < maxSprob ? sprobyNaPochatku + 1 : maxSprob;
    opcii_setInt(klyu4(kod, zavdannya), zapysRezultatu(sproby, kept));
    return kept;
}
