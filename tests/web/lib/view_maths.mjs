// The little quaternion maths the view checks need, in the app's conventions: left-handed, y up,
// z forward; Euler angles in degrees applied z, then x, then y.
const kRad = Math.PI / 180;

export function mul(a, b) {
  return {
    x: a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
    y: a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
    z: a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
    w: a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
  };
}

function axisAngle(ax, ay, az, deg) {
  const s = Math.sin(deg * kRad / 2);
  return { x: ax * s, y: ay * s, z: az * s, w: Math.cos(deg * kRad / 2) };
}

export function euler(x, y, z) {
  return mul(mul(axisAngle(0, 1, 0, y), axisAngle(1, 0, 0, x)), axisAngle(0, 0, 1, z));
}

export function rotate(q, v) {
  const p = mul(mul(q, { ...v, w: 0 }), { x: -q.x, y: -q.y, z: -q.z, w: q.w });
  return { x: p.x, y: p.y, z: p.z };
}

// Pitch (degrees, positive looking up) and heading (degrees, 0 facing +z, 90 facing +x) of the
// direction `d`.
export function pitchHeading(d) {
  return {
    pitch: Math.atan2(d.y, Math.hypot(d.x, d.z)) / kRad,
    heading: Math.atan2(d.x, d.z) / kRad,
  };
}
