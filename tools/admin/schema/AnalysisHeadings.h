#pragma once

// The income and expense headings of the economic analysis (t_analysis, ids 1 to 21) in the
// three languages: the schema step that creates the table and the demo data write the same.

#include <QString>

#include <array>

namespace Admin::AnalysisHeadings {

struct Heading
{
    const char16_t *en;
    const char16_t *es;
    const char16_t *pt;
};

// Heading i has id i + 1.
inline constexpr std::array<Heading, 21> kHeadings { {
    { u"Mutual Payments", u"Cuotas Mutual", u"Quotas Mutual" },
    { u"Rentals", u"Rentas", u"Rendas" },
    { u"Other Incomes", u"Otros Ingresos", u"Outros Rendimentos" },
    { u"Wages", u"Salarios", u"Salários" },
    { u"Social Security", u"Seguridad Social", u"Segurança Social" },
    { u"Compensations", u"Indemnizaciones", u"Indenizações" },
    { u"Taxes", u"Impuestos", u"Impostos" },
    { u"Electricity", u"Luz", u"Luz" },
    { u"Water", u"Agua", u"Água" },
    { u"Telephone", u"Teléfono", u"Telefone" },
    { u"Gas, Gasoil", u"Gas, Gasóleo", u"Gás, Diesel" },
    { u"Rent, Mortgage", u"Alquiler, Hipoteca", u"Aluguel, Hipoteca" },
    { u"Professional Services", u"Servicios Profesionales", u"Serviços Profissionais" },
    { u"Office Supplies", u"Material de Oficina", u"Material de Escritório" },
    { u"Insurance", u"Seguros", u"Seguros" },
    { u"Maintenance", u"Reparaciones y Mantenimiento", u"Reparações e Manutenção" },
    { u"Advertising", u"Publicidad", u"Publicidade" },
    { u"Banking Services", u"Servicios Bancarios", u"Serviços Bancários" },
    { u"Vehicles", u"Vehículos", u"Veículos" },
    { u"Equipment Depreciation", u"Amortizaciones de Equipo", u"Amortizações de Equipe" },
    { u"Other Expenses", u"Otros Gastos", u"Outros Gastos" },
} };

// Spanish for "es", Portuguese for "pt" (any case), English for any other code.
inline QString text(const Heading &h, const QString &lang)
{
    const QString l = lang.toLower();
    const char16_t *t = l == u"es" ? h.es : l == u"pt" ? h.pt : h.en;
    return QString::fromUtf16(t);
}

} // namespace Admin::AnalysisHeadings
