#!/usr/bin/env python3
"""Independent single-precision model of the step filter, used to produce the golden
values of StepFilterTest. Every operation is done in double and rounded to float, which
gives the correctly rounded float result for +, -, * and /.

Run: python3 filter_reference.py  (prints the C++ table rows)
"""
import math
import struct


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def bits(v):
    return struct.unpack('<I', struct.pack('<f', v))[0]


def flush(v):
    return 0.0 if (bits(v) & 0x7f800000) == 0 else v


def mul(a, b):
    return f32(a * b)


def add(a, b):
    return f32(a + b)


def sub(a, b):
    return f32(a - b)


def div(a, b):
    return f32(a / b)


C = {k: f32(v) for k, v in dict(c032=0.32, c0015=0.015, c099=0.99, half_pi=1.5707964,
                                c02=0.2, c05=0.5, c001=0.01, c07=0.7, c56=5.6,
                                clip=0.166667, c092=0.92, c008=0.08).items()}


class Filter:
    def __init__(self):
        self.cut = 0.0
        self.rez = 0.0
        self.family = 0
        self.reset()

    def reset(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.prev = self.s1 = self.s2 = self.s3 = self.s4 = 0.0

    @staticmethod
    def slew(level, target, step):
        diff = sub(level, target)
        if abs(diff) > step:
            return add(level, step) if math.copysign(1.0, diff) < 0 else sub(level, step)
        return target

    def process(self, x, cut_target, rez_target, filt, step):
        self.cut = self.slew(self.cut, cut_target, step)
        self.rez = self.slew(self.rez, rez_target, step)
        family = 1 if filt >= f32(0.6) else 2
        if family != self.family:
            self.family = family
            self.reset()
        if family == 1:
            fc = add(mul(C['c032'], self.cut), C['c0015'])
            d = mul(C['c099'], sub(1.0, self.rez))
            w = div(1.0, f32(math.tan(mul(fc, C['half_pi']))))
            ww = mul(w, w)
            a0 = div(1.0, add(add(mul(w, d), ww), 1.0))
            a1 = mul(2.0, a0)
            a2 = a0
            b1 = mul(a1, sub(1.0, ww))
            b2 = flush(mul(a0, add(sub(1.0, mul(w, d)), ww)))
            a1 = flush(sub(a1, mul(C['c02'], mul(a1, a1))))
            y = flush(sub(sub(add(add(mul(a1, self.x1), mul(a2, self.x2)), mul(a0, x)),
                              mul(b1, self.y1)), mul(b2, self.y2)))
            self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
            return y if filt >= f32(0.8) else sub(x, y)
        f = add(mul(C['c05'], self.cut), C['c001'])
        q = sub(1.0, f)
        p = mul(f, add(mul(C['c07'], q), 1.0))
        k = flush(sub(mul(2.0, p), 1.0))
        t = add(mul(C['c56'], mul(q, q)), sub(1.0, q))
        r = flush(mul(add(mul(mul(C['c05'], t), q), 1.0), self.rez))
        u = sub(x, mul(r, self.s4))
        s1 = flush(sub(mul(add(self.prev, u), p), mul(k, self.s1)))
        s2 = flush(sub(mul(add(self.s1, s1), p), mul(k, self.s2)))
        s3 = flush(sub(mul(add(self.s2, s2), p), mul(k, self.s3)))
        s4 = flush(sub(mul(add(s3, self.s3), p), mul(k, self.s4)))
        s4c = flush(sub(s4, mul(mul(mul(s4, s4), s4), C['clip'])))
        self.s1, self.s2, self.s3, self.s4, self.prev = s1, s2, s3, s4c, u
        if filt >= f32(0.4):
            return s4c
        if filt >= f32(0.2):
            return sub(u, s4c)
        return mul(3.0, sub(s3, s4c))


def scenario_input(n):
    """The input of the golden scenario: a jagged wave in -1..1 from exact arithmetic, so
    that the C++ test builds the same floats on every platform."""
    return [f32(((i * 37) % 101) / 50.0 - 1.0) for i in range(n)]


def main():
    filters = [('LP1', 0.9), ('HP1', 0.7), ('LP2', 0.5), ('HP2', 0.3), ('band', 0.1)]
    n = 600
    xs = scenario_input(n)
    step = f32(mul(sub(f32(1.01), f32(0.25)), f32(0.004)))  # Smooth 0.25
    for name, filt in filters:
        flt = Filter()
        out = []
        for i, x in enumerate(xs):
            # Targets jump every 150 samples so the levels slew part of the time.
            seg = i // 150
            cut_target = f32([0.9, 0.2, 1.0, 0.55][seg])
            rez_target = add(mul(f32([0.1, 0.8, 0.45, 1.0][seg]), C['c092']), C['c008'])
            out.append(flt.process(x, cut_target, rez_target, f32(filt), step))
        picks = [10, 149, 151, 299, 300, 420, 599]
        row = ', '.join('0x%08xu' % bits(out[i]) for i in picks)
        print('    {"%s", %sf, {%s}},' % (name, repr(filt), row))


if __name__ == '__main__':
    main()
