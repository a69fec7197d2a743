// Start-up script of the player, run once when the script host starts, before
// any game script. It defines the value types that native code hands to game
// scripts: vectors, boxes and rays. Each is a plain object whose properties
// are ordinary numbers (or vectors of numbers); a component that native code
// marks as unset arrives as null instead of a number.

/**
 * A 3D vector or point.
 * @param {number} x - the x component
 * @param {number} y - the y component
 * @param {number} z - the z component
 */
function JSVec3(x, y, z) {
    this.x = x;
    this.y = y;
    this.z = z;
}

/**
 * A 2D vector or point.
 * @param {number} x - the x component
 * @param {number} y - the y component
 */
function JSVec2(x, y) {
    this.x = x;
    this.y = y;
}

/**
 * An axis-aligned box.
 * @param {JSVec3} min - the corner with the smallest x, y and z
 * @param {JSVec3} max - the corner with the largest x, y and z
 */
function JSAABB(min, max) {
    this.min = min;
    this.max = max;
}

/**
 * An oriented box.
 * @param {JSVec3} center - the centre of the box
 * @param {JSVec3} xAxis - the box's own x axis, of length 1
 * @param {JSVec3} yAxis - the box's own y axis, of length 1
 * @param {JSVec3} zAxis - the box's own z axis, of length 1
 * @param {JSVec3} extents - half the box's size along its x, y and z axes
 */
function JSOBB(center, xAxis, yAxis, zAxis, extents) {
    this.center = center;
    this.xAxis = xAxis;
    this.yAxis = yAxis;
    this.zAxis = zAxis;
    this.extents = extents;
}

/**
 * A ray: a start point and a direction.
 * @param {JSVec3} origin - where the ray starts
 * @param {JSVec3} direction - the direction in which it goes
 */
function JSRay(origin, direction) {
    this.origin = origin;
    this.direction = direction;
}
