/*
 * Holds the expected text of one sample freight bill as two firms' layouts print it, for comparing
 * a printed page row by row. Both functions split a raw string at its line feeds, so an entry's
 * place in the list gives the row and its leading blanks give the column. The two pages share much
 * of their data but differ in rows, columns and some fields. A call builds a new list, so a test
 * may change its copy freely.
 */
#pragma once
// The printed page of the sample freight bill (see the layouts' tests) on each
// firm's layout: every line of the page, trailing blanks removed.
#include <QString>
#include <QStringList>

namespace korva::test {

// The amounts depend on each other: 830,00 plus 12,35 gives 842,35, and 12,0 percent of that is
// 101,082, printed as 101,08. Changing one in the sample means changing the others here.
inline QStringList colmentaGoldenPage()
{
    // The text starts with a line feed, so entry 0 is empty and 5.353 is entry 1; the line feed
    // before the closing mark adds an empty last entry. split() keeps empty parts by default,
    // which holds the blank rows in place.
    return QString(R"(
                                                                                                                       5.353
                                                                                                                       001234
                                                                                                                       07/03/2026



           FRIGORIFICO ALFA LTDA                                                MERCADO BETA
           RUA DAS FLORES 10                                                    AV BRASIL 500
           CAMPINAS                                        SP                   SANTOS                                           SP
           123.456.789.110              11.222.333/0001-81                      987654                       44.555.666/0001-99

           CONSIG GAMA
           RUA C 3
           SOROCABA                                        SP

                       X


    1520,50            830,00          0,00         0,00     12,35      0,00            842,35          842,35     12,0       101,08


  CARNE BOVINA          42          CAIXAS              1500,00             25000,50

  098765


     ENTREGAR  CEDO







)").split(QLatin1Char('\n'));
}

// Unlike the other page, this one prints the date as three separate fields without slashes and
// adds the TRANSP DELTA block below the amounts.
inline QStringList moratelGoldenPage()
{
    // Four blank rows follow the opening line feed, so 5.353 is entry 5 here. A raw string keeps
    // its blanks: indenting these lines to match the code would shift the columns.
    return QString(R"(




                                                                                     5.353

                                                                                  07     03     2026

          FRIGORIFICO ALFA LTDA

          RUA DAS FLORES 10
          CAMPINAS                                                         SP
          11.222.333/0001-81
          123.456.789.110

          MERCADO BETA

          AV BRASIL 500
          SANTOS                                                           SP
          44.555.666/0001-99
          987654

           X                                                  SANTOS



CARNE BOVINA                42           CAIXAS                 1500,00        12,5  098765                               25000,50



         1520,50             830,00        3,20      12,35    18,90     0,00            842,35          842,35     12,0     101,08

                                                                                 ENTREGAR  CEDO

         TRANSP DELTA                                                        JOAO SILVA
         ROD KM 5                                                            0123456789                 12.345.678-9
         JUNDIAI                                                             ABC1D23                           XYZ9K87
         77.888.999/0001-00                   (11) 4444-5555                 JUNDIAI
                                                                             (11) 99999-0000            123.456.789-09







)").split(QLatin1Char('\n'));
}

} // namespace korva::test
