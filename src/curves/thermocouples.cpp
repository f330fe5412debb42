#include "curves/thermocouples.h"

#include "curves/temperature_scale.h"
#include "core/shared_state.h"

#include <cmath>
#include <cstddef>

namespace calvex {

namespace {

// Reference-function coefficients c0..cN in microvolts per degC^n. The ITS-90 sets are
// published for millivolts; each literal here is the published one with its decimal exponent
// raised by 3, so the value is exactly 1000 times the published coefficient.
// ITS-90 B (published in mV, here in uV) range 1, 7 coefficients
constexpr double kB90a[] = {
    0.000000000000E+03, -0.246508183460E+00, 0.590404211710E-02, -0.132579316360E-05,
    0.156682919010E-08, -0.169445292400E-11, 0.629903470940E-15,
};
// ITS-90 B (published in mV, here in uV) range 2, 9 coefficients
constexpr double kB90b[] = {
    -0.389381686210E+04, 0.285717474700E+02, -0.848851047850E-01, 0.157852801640E-03,
    -0.168353448640E-06, 0.111097940130E-09, -0.445154310330E-13, 0.989756408210E-17,
    -0.937913302890E-21,
};
// ITS-90 E (published in mV, here in uV) range 1, 14 coefficients
constexpr double kE90a[] = {
    0.000000000000E+03, 0.586655087080E+02, 0.454109771240E-01, -0.779980486860E-03,
    -0.258001608430E-04, -0.594525830570E-06, -0.932140586670E-08, -0.102876055340E-09,
    -0.803701236210E-12, -0.439794973910E-14, -0.164147763550E-16, -0.396736195160E-19,
    -0.558273287210E-22, -0.346578420130E-25,
};
// ITS-90 E (published in mV, here in uV) range 2, 11 coefficients
constexpr double kE90b[] = {
    0.000000000000E+03, 0.586655087100E+02, 0.450322755820E-01, 0.289084072120E-04,
    -0.330568966520E-06, 0.650244032700E-09, -0.191974955040E-12, -0.125366004970E-14,
    0.214892175690E-17, -0.143880417820E-20, 0.359608994810E-24,
};
// ITS-90 J (published in mV, here in uV) range 1, 9 coefficients
constexpr double kJ90a[] = {
    0.000000000000E+03, 0.503811878150E+02, 0.304758369300E-01, -0.856810657200E-04,
    0.132281952950E-06, -0.170529583370E-09, 0.209480906970E-12, -0.125383953360E-15,
    0.156317256970E-19,
};
// ITS-90 J (published in mV, here in uV) range 2, 6 coefficients
constexpr double kJ90b[] = {
    0.296456256810E+06, -0.149761277860E+04, 0.317871039240E+01, -0.318476867010E-02,
    0.157208190040E-05, -0.306913690560E-09,
};
// ITS-90 K (published in mV, here in uV) range 1, 11 coefficients
constexpr double kK90a[] = {
    0.000000000000E+03, 0.394501280250E+02, 0.236223735980E-01, -0.328589067840E-03,
    -0.499048287770E-05, -0.675090591730E-07, -0.574103274280E-09, -0.310888728940E-11,
    -0.104516093650E-13, -0.198892668780E-16, -0.163226974860E-19,
};
// ITS-90 K (published in mV, here in uV) range 2, 10 coefficients
constexpr double kK90b[] = {
    -0.176004136860E+02, 0.389212049750E+02, 0.185587700320E-01, -0.994575928740E-04,
    0.318409457190E-06, -0.560728448890E-09, 0.560750590590E-12, -0.320207200030E-15,
    0.971511471520E-19, -0.121047212750E-22,
};
// ITS-90 N (published in mV, here in uV) range 1, 9 coefficients
constexpr double kN90a[] = {
    0.000000000000E+03, 0.261591059620E+02, 0.109574842280E-01, -0.938411115540E-04,
    -0.464120397590E-07, -0.263033577160E-08, -0.226534380030E-10, -0.760893007910E-13,
    -0.934196678350E-16,
};
// ITS-90 N (published in mV, here in uV) range 2, 11 coefficients
constexpr double kN90b[] = {
    0.000000000000E+03, 0.259293946010E+02, 0.157101418800E-01, 0.438256272370E-04,
    -0.252611697940E-06, 0.643118193390E-09, -0.100634715190E-11, 0.997453389920E-15,
    -0.608632456070E-18, 0.208492293390E-21, -0.306821961510E-25,
};
// ITS-90 R (published in mV, here in uV) range 1, 10 coefficients
constexpr double kR90a[] = {
    0.000000000000E+03, 0.528961729765E+01, 0.139166589782E-01, -0.238855693017E-04,
    0.356916001063E-07, -0.462347666298E-10, 0.500777441034E-13, -0.373105886191E-16,
    0.157716482367E-19, -0.281038625251E-23,
};
// ITS-90 R (published in mV, here in uV) range 2, 6 coefficients
constexpr double kR90b[] = {
    0.295157925316E+04, -0.252061251332E+01, 0.159564501865E-01, -0.764085947576E-05,
    0.205305291024E-08, -0.293359668173E-12,
};
// ITS-90 R (published in mV, here in uV) range 3, 5 coefficients
constexpr double kR90c[] = {
    0.152232118209E+06, -0.268819888545E+03, 0.171280280471E+00, -0.345895706453E-04,
    -0.934633971046E-11,
};
// ITS-90 S (published in mV, here in uV) range 1, 9 coefficients
constexpr double kS90a[] = {
    0.000000000000E+03, 0.540313308631E+01, 0.125934289740E-01, -0.232477968689E-04,
    0.322028823036E-07, -0.331465196389E-10, 0.255744251786E-13, -0.125068871393E-16,
    0.271443176145E-20,
};
// ITS-90 S (published in mV, here in uV) range 2, 5 coefficients
constexpr double kS90b[] = {
    0.132900444085E+04, 0.334509311344E+01, 0.654805192818E-02, -0.164856259209E-05,
    0.129989605174E-10,
};
// ITS-90 S (published in mV, here in uV) range 3, 5 coefficients
constexpr double kS90c[] = {
    0.146628232636E+06, -0.258430516752E+03, 0.163693574641E+00, -0.330439046987E-04,
    -0.943223690612E-11,
};
// ITS-90 T (published in mV, here in uV) range 1, 15 coefficients
constexpr double kT90a[] = {
    0.000000000000E+03, 0.387481063640E+02, 0.441944343470E-01, 0.118443231050E-03,
    0.200329735540E-04, 0.901380195590E-06, 0.226511565930E-07, 0.360711542050E-09,
    0.384939398830E-11, 0.282135219250E-13, 0.142515947790E-15, 0.487686622860E-18,
    0.107955392700E-20, 0.139450270620E-23, 0.797951539270E-27,
};
// ITS-90 T (published in mV, here in uV) range 2, 9 coefficients
constexpr double kT90b[] = {
    0.000000000000E+03, 0.387481063640E+02, 0.332922278800E-01, 0.206182434040E-03,
    -0.218822568460E-05, 0.109968809280E-07, -0.308157587720E-10, 0.454791352900E-13,
    -0.275129016730E-16,
};
// IPTS-68 B (uV as published) range 1, 9 coefficients
constexpr double kB68[] = {
    0.0000000000E+00, -2.4674601620E-01, 5.9102111169E-03, -1.4307123430E-06,
    2.1509149750E-09, -3.1757800720E-12, 2.4010367459E-15, -9.0928148159E-19,
    1.3299505137E-22,
};
// IPTS-68 E (uV as published) range 1, 14 coefficients
constexpr double kE68a[] = {
    0.0000000000E+00, 5.8695857799E+01, 5.1667517705E-02, -4.4652683347E-04,
    -1.7346270905E-05, -4.8719368427E-07, -8.8896550447E-09, -1.0930767375E-10,
    -9.1784535039E-13, -5.2575158521E-15, -2.0169601996E-17, -4.9502138782E-20,
    -7.0177980633E-23, -4.3671808488E-26,
};
// IPTS-68 E (uV as published) range 2, 10 coefficients
constexpr double kE68b[] = {
    0.0000000000E+00, 5.8695857799E+01, 4.3110945462E-02, 5.7220358202E-05,
    -5.4020668085E-07, 1.5425922111E-09, -2.4850089136E-12, 2.3389721459E-15,
    -1.1946296815E-18, 2.5561127497E-22,
};
// IPTS-68 J (uV as published) range 1, 8 coefficients
constexpr double kJ68a[] = {
    0.0000000000E+00, 5.0372753027E+01, 3.0425491284E-02, -8.5669750464E-05,
    1.3348825735E-07, -1.7022405966E-10, 1.9416091001E-13, -9.6391844859E-17,
};
// IPTS-68 J (uV as published) range 2, 6 coefficients
constexpr double kJ68b[] = {
    2.9721751778E+05, -1.5059632873E+03, 3.2051064215E+00, -3.2210174230E-03,
    1.5949968788E-06, -3.1239801752E-10,
};
// IPTS-68 K (uV as published) range 1, 11 coefficients
constexpr double kK68a[] = {
    0.0000000000E+00, 3.9475433139E+01, 2.7465251138E-02, -1.6565406716E-04,
    -1.5190912392E-06, -2.4581670924E-08, -2.4757917816E-10, -1.5585276173E-12,
    -5.9729921255E-15, -1.2688801216E-17, -1.1382797374E-20,
};
// IPTS-68 K (uV as published) range 2, 9 coefficients
constexpr double kK68b[] = {
    -1.8533063273E+01, 3.8918344612E+01, 1.6645154356E-02, -7.8702374448E-05,
    2.2835785557E-07, -3.5700231258E-10, 2.9932909136E-13, -1.2849848798E-16,
    2.2239974336E-20,
};
// IPTS-68 T (uV as published) range 1, 15 coefficients
constexpr double kT68a[] = {
    0.0000000000E+00, 3.8740773840E+01, 4.4123932482E-02, 1.1405238498E-04,
    1.9974406568E-05, 9.0445401187E-07, 2.2766018504E-08, 3.6247409380E-10,
    3.8648924201E-12, 2.8298678519E-14, 1.4281383349E-16, 4.8833254364E-19,
    1.0803474683E-21, 1.3949291026E-24, 7.9795893156E-28,
};
// IPTS-68 T (uV as published) range 2, 9 coefficients
constexpr double kT68b[] = {
    0.0000000000E+00, 3.8740773840E+01, 3.3190198092E-02, 2.0714183645E-04,
    -2.1945834823E-06, 1.1031900550E-08, -3.0927581898E-11, 4.5653337165E-14,
    -2.7616878040E-17,
};

// The program's own fits and the IPTS-68 tables of R, S and N.
// R in IPTS-68 mode (uV): x = t, x = t, x = (t - 1365) / 300, x = (t - 1715) / 50.
constexpr double kR68a[] = {0, 5.289139E+00, 1.391111E-02, -2.400524E-05,
                            3.620141E-08, -4.464502E-11, 3.849769E-14, -1.537264E-17};
constexpr double kR68b[] = {-2.641801E+02, 8.046868E+00, 2.989229E-03, -2.687606E-07};
constexpr double kR68c[] = {1.5540414E+04, 4.2357773E+03, 1.4693087E+01, -5.221389E+01};
constexpr double kR68d[] = {2.0416695E+04, 6.6850914E+02, -1.2301472E+01, -2.7861521E+00};
// S in IPTS-68 mode (uV), the same ranges and variables as R.
constexpr double kS68a[] = {0, 5.399578E+00, 1.251977E-02, -2.244822E-05,
                            2.845216E-08, -2.244058E-11, 8.505417E-15};
constexpr double kS68b[] = {-2.982448E+02, 8.237553E+00, 1.645391E-03};
constexpr double kS68c[] = {1.3943439E+04, 3.6398687E+03, -5.0281206E+00, -4.2450546E+01};
constexpr double kS68d[] = {1.8113083E+04, 5.6795375E+02, -1.2112492E+01, -2.8117589E+00};
// N in IPTS-68 mode from 0 degC up (uV).
constexpr double kN68[] = {-1.003029E-01, 2.596073E+01, 1.537903E-02, 4.24944E-05,
                           -2.265223E-07, 5.195811E-10, -7.17009E-13, 6.17466E-16,
                           -3.242047E-19, 9.506958E-23, -1.196632E-26};
// L (mV per degC^n): t <= 100, t <= 600, above.
constexpr double kLa[] = {5.093800756E-04, 5.178274283E-02, 3.162918108E-05, -9.457745427E-08,
                          -6.389959404E-10, -1.003496323E-11, 4.842573771E-14, 7.419403265E-16,
                          1.379466318E-18, -1.692175064E-21};
constexpr double kLb[] = {4.290603692E+00, -1.022189563E-01, 2.34309636E-03, -1.932980403E-05,
                          9.786434704E-08, -3.156267643E-10, 6.497909106E-13, -8.257919212E-16,
                          5.898280886E-19, -1.81018729E-22};
constexpr double kLc[] = {-1.147803147E+03, 9.394044917E+00, -3.144443252E-02, 5.610798034E-05,
                          -5.598625653E-08, 2.964539349E-11, -6.50899245E-15};
// U (mV per degC^n): t <= 0, above.
constexpr double kUa[] = {3.049298624E-03, 4.06984277E-02, 1.874232495E-04, 6.143599031E-06,
                          1.269887387E-07, 1.291489564E-09, 6.355117105E-12, 1.067247257E-14,
                          -1.949276651E-17, -6.634149406E-20};
constexpr double kUb[] = {3.435550551E-03, 3.886974751E-02, 5.561538432E-05, -4.004756073E-07,
                          2.783567733E-09, -8.117990884E-12, 7.547341157E-15, 9.02029603E-18,
                          -2.274998677E-20, 1.244786712E-23};
// AE (mV per x^n, x = 1.8 t): x <= 968, x <= 1968, above.
constexpr double kAEa[] = {-2.5568858E-04, 7.4209579E-03, 4.0691098E-06, -3.7255168E-09,
                           6.4581885E-12, -9.8751739E-15, 7.7844108E-18, -2.3965111E-21};
constexpr double kAEb[] = {-7.7443017E-01, 9.7917465E-03, 1.0764314E-06, -3.5669651E-10};
constexpr double kAEc[] = {-4.249625E+02, 1.323301E+00, -1.7897685E-03, 1.4106137E-06,
                           -7.0788239E-10, 2.3448933E-13, -5.12872E-17, 7.1441306E-21,
                           -5.7526217E-25, 2.0405111E-29};

// Sum of c[n] x^n in double precision.
template <std::size_t N>
double Poly(const double (&c)[N], double x)
{
    double sum = 0.0;
    double xn = 1.0;
    for (std::size_t n = 0; n < N; ++n) {
        sum += c[n] * xn;
        xn *= x;
    }
    return sum;
}

bool Its90() { return AppSettings.TemperatureStandard != 0; }

float Single(double uv) { return static_cast<float>(uv); }

// The set of the range that holds t, x = t. The boundaries are single-precision constants
// compared with the single-precision t; a temperature equal to a boundary belongs to the range
// below it.
template <std::size_t A, std::size_t B>
double ByRange(float t, float boundary, const double (&below)[A], const double (&above)[B])
{
    const double x = t;
    return t <= boundary ? Poly(below, x) : Poly(above, x);
}

template <std::size_t A, std::size_t B, std::size_t C>
double ByRange(float t, float first, float second, const double (&a)[A], const double (&b)[B],
               const double (&c)[C])
{
    return t <= first ? Poly(a, static_cast<double>(t)) : ByRange(t, second, b, c);
}

// R and S in IPTS-68 mode: four ranges, the upper two in a derived variable.
template <std::size_t A, std::size_t B, std::size_t C, std::size_t D>
double PlatinumIpts68(float t, const double (&a)[A], const double (&b)[B], const double (&c)[C],
                      const double (&d)[D])
{
    const double x = t;
    if (t <= 1064.43f)
        return ByRange(t, 630.74f, a, b);
    if (t <= 1665.0f)
        return Poly(c, (x - 1365.0) / 300.0);
    return Poly(d, (x - 1715.0) / 50.0);
}

} // namespace

float Calc_EmfB(float& t)
{
    return Single(Its90() ? ByRange(t, 630.615f, kB90a, kB90b) : Poly(kB68, static_cast<double>(t)));
}

float Calc_EmfE(float& t)
{
    return Single(Its90() ? ByRange(t, 0.0f, kE90a, kE90b) : ByRange(t, 0.0f, kE68a, kE68b));
}

float Calc_EmfJ(float& t)
{
    return Single(Its90() ? ByRange(t, 760.0f, kJ90a, kJ90b) : ByRange(t, 760.0f, kJ68a, kJ68b));
}

float Calc_EmfK(float& t)
{
    // Above 0 degC the second range carries the exponential term.
    const double x = t;
    if (Its90()) {
        const double u = x - 126.9686;
        return Single(t <= 0.0f ? Poly(kK90a, x) : Poly(kK90b, x) + 118.5976 * std::exp(-1.183432E-04 * u * u));
    }
    const double u = (x - 127.0) / 65.0;
    return Single(t <= 0.0f ? Poly(kK68a, x) : Poly(kK68b, x) + 125.0 * std::exp(-0.5 * u * u));
}

float Calc_EmfL(float& t)
{
    if (!Its90())
        t = Conv_T90ToT68(t);
    return Single(ByRange(t, 100.0f, 600.0f, kLa, kLb, kLc) * 1000.0);
}

float Calc_EmfN(float& t)
{
    const double x = t;
    // Below 0 degC both modes use the ITS-90 set; 0 itself belongs to the upper range.
    if (t < 0.0f)
        return Single(Poly(kN90a, x));
    return Single(Its90() ? Poly(kN90b, x) : Poly(kN68, x));
}

float Calc_EmfR(float& t)
{
    return Single(Its90() ? ByRange(t, 1064.18f, 1664.5f, kR90a, kR90b, kR90c)
                          : PlatinumIpts68(t, kR68a, kR68b, kR68c, kR68d));
}

float Calc_EmfS(float& t)
{
    return Single(Its90() ? ByRange(t, 1064.18f, 1664.5f, kS90a, kS90b, kS90c)
                          : PlatinumIpts68(t, kS68a, kS68b, kS68c, kS68d));
}

float Calc_EmfT(float& t)
{
    return Single(Its90() ? ByRange(t, 0.0f, kT90a, kT90b) : ByRange(t, 0.0f, kT68a, kT68b));
}

float Calc_EmfU(float& t)
{
    if (!Its90())
        t = Conv_T90ToT68(t);
    return Single(ByRange(t, 0.0f, kUa, kUb) * 1000.0);
}

// x = 1.8 t is formed in double precision and compared with the column ends in x.
float Calc_EmfAE(float& t)
{
    const double x = 1.8 * static_cast<double>(t);
    double mv;
    if (x <= 968.0)
        mv = Poly(kAEa, x);
    else if (x <= 1968.0)
        mv = Poly(kAEb, x);
    else
        mv = Poly(kAEc, x);
    return Single(mv * 1000.0);
}

} // namespace calvex
