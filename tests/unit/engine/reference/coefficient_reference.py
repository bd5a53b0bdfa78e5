#!/usr/bin/env python3
"""Golden filter coefficients for CoefficientGoldenTest, from the same independent float
model as filter_reference.py. The cutoff and resonance pairs are chosen so that the
readings "0.2 x (a1 x a1)" and "5.6 x (q x q)" give other bits than the left-to-right
products would, so the test pins the reading.

Run: python3 coefficient_reference.py  (prints the C++ table rows)
"""
import math

from filter_reference import C, add, bits, div, f32, flush, mul, sub


def two_pole(cut, rez, squared_first=True):
    fc = add(mul(C['c032'], cut), C['c0015'])
    d = mul(C['c099'], sub(1.0, rez))
    w = div(1.0, f32(math.tan(mul(fc, C['half_pi']))))
    ww = mul(w, w)
    a0 = div(1.0, add(add(mul(w, d), ww), 1.0))
    a1 = mul(2.0, a0)
    b1 = mul(a1, sub(1.0, ww))
    b2 = flush(mul(a0, add(sub(1.0, mul(w, d)), ww)))
    bend = mul(C['c02'], mul(a1, a1)) if squared_first else mul(mul(C['c02'], a1), a1)
    a1 = flush(sub(a1, bend))
    return a0, a1, b1, b2


def ladder(cut, rez, squared_first=True):
    f = add(mul(C['c05'], cut), C['c001'])
    q = sub(1.0, f)
    p = mul(f, add(mul(C['c07'], q), 1.0))
    k = flush(sub(mul(2.0, p), 1.0))
    sq = mul(C['c56'], mul(q, q)) if squared_first else mul(mul(C['c56'], q), q)
    t = add(sq, sub(1.0, q))
    r = flush(mul(add(mul(mul(C['c05'], t), q), 1.0), rez))
    return p, k, r


def main():
    grid = [f32(i / 1000.0) for i in range(1001)]
    rez = f32(0.5)
    two_pole_pairs = [c for c in grid if two_pole(c, rez)[1] != two_pole(c, rez, False)[1]][:3]
    ladder_pairs = [c for c in grid if ladder(c, rez)[2] != ladder(c, rez, False)[2]][:3]
    for cut in two_pole_pairs + [f32(0.0), f32(1.0)]:
        for rz in (rez, f32(0.08), f32(1.0)):
            vals = two_pole(cut, rz)
            print('    {%sf, %sf, {%s}},' % (repr(cut), repr(rz),
                                          ', '.join('0x%08xu' % bits(v) for v in vals)))
    print()
    for cut in ladder_pairs + [f32(0.0), f32(1.0)]:
        for rz in (rez, f32(0.08), f32(1.0)):
            vals = ladder(cut, rz)
            print('    {%sf, %sf, {%s}},' % (repr(cut), repr(rz),
                                          ', '.join('0x%08xu' % bits(v) for v in vals)))


if __name__ == '__main__':
    main()
